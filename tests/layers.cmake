# The game's layers (src/README.md): a file under src/<folder>/ may include "<other>/..." only
# when <other> is <folder> itself or stands on a lower layer. Folders on one layer are siblings
# and do not include each other. Fails naming every file and line that breaks the order.
#   cmake -DSRC=<the src folder> -P tests/layers.cmake
set(layers
  "engine"
  "frame"
  "widgets damage"
  "explosions buildings"
  "traffic"
  "weapons"
  "menus"
  "content"
  "app")

set(level 0)
foreach(layer IN LISTS layers)
  string(REPLACE " " ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    set(level_${folder} ${level})
  endforeach()
  math(EXPR level "${level} + 1")
endforeach()

if(NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "layers.cmake: SRC must be the source folder (got '${SRC}')")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.hpp" "${SRC}/*.cpp")
list(SORT sources)
set(faults 0)
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder "${source}")
  if(NOT DEFINED level_${folder})
    message(SEND_ERROR "src/${source}: the folder '${folder}' has no layer in tests/layers.cmake")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(READ "${SRC}/${source}" text)
  # One list element per line, empty lines kept, so that the count gives the line number. The
  # characters a CMake list treats specially (;, \, [ and ]) are replaced first.
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^/\">]+)/")
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    if(target STREQUAL folder OR NOT DEFINED level_${target})
      continue()
    endif()
    if(NOT level_${target} LESS level_${folder})
      string(STRIP "${line}" shown)
      message(SEND_ERROR "src/${source}:${number}: ${folder}/ may not include ${target}/ (${shown}); "
                         "it may include only folders below it")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the layer order")
endif()
list(LENGTH sources count)
message(STATUS "layers: ${count} files include only their own folder and the folders below it")
