# The materials base Materials.mb, converted from the readable table
# materials.txt into the program folder.
if(TARGET make_materials_base)
  add_custom_command(
    OUTPUT "${TORVIS_DIST_DIR}/Materials.mb"
    COMMAND make_materials_base "${CMAKE_CURRENT_LIST_DIR}/materials.txt"
            "${TORVIS_DIST_DIR}/Materials.mb"
    DEPENDS make_materials_base "${CMAKE_CURRENT_LIST_DIR}/materials.txt"
    COMMENT "Converting the materials table into Materials.mb"
    VERBATIM)
  add_custom_target(materials_base ALL DEPENDS "${TORVIS_DIST_DIR}/Materials.mb")
endif()
