# Fails when a file of core/, engine/ or render/ includes a header of a window folder.
file(GLOB_RECURSE kernel_files
  ${SOURCE_DIR}/core/*.h ${SOURCE_DIR}/core/*.cpp
  ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp
  ${SOURCE_DIR}/render/*.h ${SOURCE_DIR}/render/*.cpp)
set(bad)
foreach(f IN LISTS kernel_files)
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](\\.\\./)*(graphwindow|datapanel|dialogs|notes|app)/")
  foreach(l IN LISTS lines)
    list(APPEND bad "${f}: ${l}")
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "The kernel includes window headers:\n${text}")
endif()
message(STATUS "kernel layering ok")
