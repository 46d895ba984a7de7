# The task-type registry: one task type per shipped solver plug-in, copied
# into the program folder. The file is kept as UTF-8 here (the registry
# reader accepts it); the program writes it back in Windows-1251.
configure_file("${CMAKE_CURRENT_LIST_DIR}/torvis_tasks.ini" "${TORVIS_DIST_DIR}/torvis_tasks.ini" COPYONLY)
