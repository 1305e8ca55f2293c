# Fails when a file includes a header of a folder above its own, or when a file of the document,
# script and links folders includes a Qt Widgets header (WIDGETS_DIR: the folder of Qt's Widgets
# headers). The folders from the bottom up:
# platform <- core <- coords <- engine <- render <- document <- script <- links <- the windows
# <- app.
set(layers platform core coords engine render document script links
  "graphwindow|datapanel|dialogs|notes" app)
list(LENGTH layers count)
math(EXPR top "${count} - 2")
set(bad)
foreach(i RANGE ${top})
  list(GET layers ${i} folders)
  math(EXPR next "${i} + 1")
  list(SUBLIST layers ${next} -1 above)
  list(JOIN above "|" above_pattern)
  string(REPLACE "|" ";" dirs "${folders}")
  set(globs)
  foreach(d IN LISTS dirs)
    list(APPEND globs ${SOURCE_DIR}/${d}/*.h ${SOURCE_DIR}/${d}/*.cpp)
  endforeach()
  file(GLOB_RECURSE files ${globs})
  foreach(f IN LISTS files)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](\\.\\./)*(${above_pattern})/")
    foreach(l IN LISTS lines)
      list(APPEND bad "${f}: ${l}")
    endforeach()
  endforeach()
endforeach()
# The document, the scripts and the windows' links hold no widgets: every window reaches them,
# none of them a window.
file(GLOB widget_headers RELATIVE ${WIDGETS_DIR} ${WIDGETS_DIR}/Q*)
list(FILTER widget_headers EXCLUDE REGEX "\\.")
list(JOIN widget_headers "|" widget_pattern)
file(GLOB_RECURSE files ${SOURCE_DIR}/document/*.h ${SOURCE_DIR}/document/*.cpp
  ${SOURCE_DIR}/script/*.h ${SOURCE_DIR}/script/*.cpp ${SOURCE_DIR}/links/*.h
  ${SOURCE_DIR}/links/*.cpp)
foreach(f IN LISTS files)
  file(STRINGS ${f} lines
    REGEX "^[ \t]*#[ \t]*include[ \t]*<(QtWidgets/)?(${widget_pattern})>")
  foreach(l IN LISTS lines)
    list(APPEND bad "${f}: ${l}")
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "Includes from a lower folder into a higher one:\n${text}")
endif()
message(STATUS "layering ok")
