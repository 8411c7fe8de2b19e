# The game's layers (src/README.md): a file under src/<folder>/ may include "<other>/..." or
# declare a class of <other> only when <other> is <folder> itself or stands on a lower layer.
# Folders on one layer are siblings and do not use each other. Fails naming every file and line
# that breaks the order.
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

# The lines of src/<source> as a list, empty lines kept, so that an index gives the line number.
# The characters a CMake list treats specially (;, \, [ and ]) are replaced first: a ";" reads
# as ",".
function(read_lines source out)
  file(READ "${SRC}/${source}" text)
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "\\" "/" text "${text}")
  string(REPLACE "[" "(" text "${text}")
  string(REPLACE "]" ")" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

set(faults 0)
# Where each class is defined (at the top level of a file): home_<name> lists the folders. A
# folder that only declares a class of a folder above it ("class PanelBalance,") depends on
# that folder as much as an include would.
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder "${source}")
  if(NOT DEFINED level_${folder})
    message(SEND_ERROR "src/${source}: the folder '${folder}' has no layer in tests/layers.cmake")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  read_lines("${source}" lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^(class|struct)[ \t]+([A-Za-z_][A-Za-z0-9_]*)([ \t]+final)?[ \t]*[:{]")
      list(APPEND home_${CMAKE_MATCH_2} "${folder}")
    endif()
  endforeach()
endforeach()

foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder "${source}")
  if(NOT DEFINED level_${folder})
    continue()
  endif()
  read_lines("${source}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(STRIP "${line}" shown)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^/\">]+)/")
      set(target "${CMAKE_MATCH_1}")
      if(target STREQUAL folder OR NOT DEFINED level_${target})
        continue()
      endif()
      if(NOT level_${target} LESS level_${folder})
        message(SEND_ERROR "src/${source}:${number}: ${folder}/ may not include ${target}/ (${shown}); "
                           "it may include only folders below it")
        math(EXPR faults "${faults} + 1")
      endif()
    elseif(line MATCHES "^[ \t]*(class|struct)[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]*,[ \t]*$")
      set(name "${CMAKE_MATCH_2}")
      string(REGEX REPLACE ",$" ";" shown "${shown}")  # the ";" read as ","
      if(NOT DEFINED home_${name})
        continue()
      endif()
      # Fine when one of the class's homes is this folder or below it.
      set(above "")
      foreach(home IN LISTS home_${name})
        if(home STREQUAL folder OR level_${home} LESS level_${folder})
          set(above "")
          break()
        endif()
        set(above "${home}")
      endforeach()
      if(above)
        message(SEND_ERROR "src/${source}:${number}: ${folder}/ may not refer to ${name} of ${above}/ "
                           "(${shown}); it may use only folders below it")
        math(EXPR faults "${faults} + 1")
      endif()
    endif()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} use(s) against the layer order")
endif()
list(LENGTH sources count)
message(STATUS "layers: ${count} files include and declare only their own folder and the folders below it")
