# Fails when a layer library's code includes a header of a layer outside what it links.
#
# The link graph is the design's floor plan, but a header alone compiles without a link: a
# file could include a header of a layer above it (or beside it) and use its inline code and
# types. This check closes that gap. Every source and header belongs to the layer whose folder
# holds it (the deepest such folder, so a layer's subfolder that is a layer of its own owns its
# files); each "..." include that names a file of another layer must name one of a layer the
# including layer links, directly or through the layers it links.
#
#   cmake -DROOT=<project folder> -DLAYERS=<description> -P CheckLayerIncludes.cmake
#
# The description (a CMake file; the build writes it) sets:
#   VARNEL_LAYERS                  the layers' names
#   VARNEL_LAYER_<name>_DIRS       their folders, relative to ROOT
#   VARNEL_LAYER_<name>_LIBS       what they link (names that are not layers are ignored)

cmake_minimum_required(VERSION 3.22)

if(NOT ROOT OR NOT LAYERS)
  message(FATAL_ERROR "usage: cmake -DROOT=<folder> -DLAYERS=<description> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
include("${LAYERS}")

# The layer that owns a path relative to ROOT (the one with the longest folder that holds it),
# or "" for a path outside every layer.
function(owner_of out path)
  set(best "")
  set(best_length -1)
  foreach(layer IN LISTS VARNEL_LAYERS)
    foreach(dir IN LISTS VARNEL_LAYER_${layer}_DIRS)
      string(LENGTH "${dir}" length)
      string(FIND "${path}" "${dir}/" at)
      if(at EQUAL 0 AND length GREATER best_length)
        set(best "${layer}")
        set(best_length ${length})
      endif()
    endforeach()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Each layer's link closure: itself and every layer it reaches through what it links.
foreach(layer IN LISTS VARNEL_LAYERS)
  set(reached ${layer})
  set(pending ${VARNEL_LAYER_${layer}_LIBS})
  while(pending)
    list(POP_FRONT pending next)
    if(next IN_LIST VARNEL_LAYERS AND NOT next IN_LIST reached)
      list(APPEND reached ${next})
      list(APPEND pending ${VARNEL_LAYER_${next}_LIBS})
    endif()
  endwhile()
  set(closure_${layer} ${reached})
endforeach()

# The files of every layer's folders, each checked once, against its owner's closure.
set(files)
foreach(layer IN LISTS VARNEL_LAYERS)
  foreach(dir IN LISTS VARNEL_LAYER_${layer}_DIRS)
    file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES files)
list(SORT files)

set(faults 0)
foreach(file IN LISTS files)
  owner_of(owner "${file}")
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(file_dir "${file}" DIRECTORY)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
    # Beside the including file first, then from the project folder (as the compiler looks).
    if(EXISTS "${ROOT}/${file_dir}/${included}")
      get_filename_component(target "${ROOT}/${file_dir}/${included}" ABSOLUTE)
      file(RELATIVE_PATH target "${ROOT}" "${target}")
    else()
      set(target "${included}")
    endif()
    owner_of(target_owner "${target}")
    if(target_owner AND NOT target_owner IN_LIST closure_${owner})
      message("${file}: includes ${target} of ${target_owner}, which ${owner} does not link")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH files checked)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) outside the link graph")
endif()
message("${checked} files: every include within the link graph")
