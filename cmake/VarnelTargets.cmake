# Helpers shared by the layer CMake files.

# Batches: a library's or test program's sources are compiled a few at a time, each batch as one
# generated source that includes them. The framework's and GoogleTest's headers are then read,
# and their inline code compiled, once a batch rather than once a file: that is most of the time
# of a compile here. A batch holds files of one folder only. What a file declares in its
# anonymous namespace, or brings in with a using-directive, the files after it in its batch see:
# such names must not repeat within a folder (a build with VARNEL_BATCH_SIZE=1000 compiles each
# folder as one batch and shows any that do).
option(VARNEL_BATCH_SOURCES "Compile the libraries' and test programs' sources in batches" ON)
set(VARNEL_BATCH_SIZE 8 CACHE STRING "Most sources compiled together in one batch")

# The sources to compile for the given ones: batch sources that include them (a folder's files,
# in the order of their names, split evenly into batches of at most VARNEL_BATCH_SIZE), or the
# sources themselves when batches are off. A source with compile settings of its own compiles
# by itself. The batch sources name the files by their path below the project folder, so that a
# clone in another folder compiles the same text and the compiler cache serves it.
#   varnel_batch_sources(OUT_VAR TARGET target SOURCES file...)
function(varnel_batch_sources out_var)
  cmake_parse_arguments(ARG "" "TARGET" "SOURCES" ${ARGN})
  if(NOT VARNEL_BATCH_SOURCES OR VARNEL_BATCH_SIZE LESS 2)
    set(${out_var} ${ARG_SOURCES} PARENT_SCOPE)
    return()
  endif()
  set(outputs)
  set(folders)
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(source "${source}" ABSOLUTE)
    get_source_file_property(definitions "${source}" COMPILE_DEFINITIONS)
    get_source_file_property(options "${source}" COMPILE_OPTIONS)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${source}")
    if(definitions OR options OR NOT source MATCHES "\\.cpp$" OR relative MATCHES "^\\.\\.")
      list(APPEND outputs "${source}")
    else()
      get_filename_component(folder "${relative}" DIRECTORY)
      string(MAKE_C_IDENTIFIER "${folder}" key)
      list(APPEND folders "${folder}")
      list(APPEND files_${key} "${relative}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  list(SORT folders)
  set(number 0)
  foreach(folder IN LISTS folders)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    set(files ${files_${key}})
    list(SORT files)
    list(LENGTH files count)
    # As many batches as the size allows, with the files spread evenly over them.
    math(EXPR batches "(${count} + ${VARNEL_BATCH_SIZE} - 1) / ${VARNEL_BATCH_SIZE}")
    set(index 0)
    foreach(batch_index RANGE 1 ${batches})
      math(EXPR end "${count} * ${batch_index} / ${batches}")
      set(content "")
      while(index LESS end)
        list(GET files ${index} relative)
        string(APPEND content "#include \"${relative}\"\n")
        math(EXPR index "${index} + 1")
      endwhile()
      set(batch "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}_batches/batch${number}.cpp")
      # Written only when it changes, so that a new configure compiles nothing again.
      file(CONFIGURE OUTPUT "${batch}"
           CONTENT "// Sources of ${ARG_TARGET} compiled together (written by the build).\n${content}" @ONLY)
      list(APPEND outputs "${batch}")
      math(EXPR number "${number} + 1")
    endforeach()
  endforeach()
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()

# Paths a program opens at run time (tests/support/BuildPaths.h declares them), written into a
# small source of the program's own: no other compile of the program names the folder of the
# work tree or of the build, so those compiles are the same in any clone.
#   varnel_build_paths(TARGET target PATHS name value [name value]...)
# A value may hold generator expressions (e.g. $<TARGET_FILE:tool>).
function(varnel_build_paths)
  cmake_parse_arguments(ARG "" "TARGET" "PATHS" ${ARGN})
  set(content "// Paths of ${ARG_TARGET} (written by the build).\n")
  string(APPEND content "#include \"${PROJECT_SOURCE_DIR}/tests/support/BuildPaths.h\"\n\n")
  string(APPEND content "namespace varnel::testing::paths\n{\n")
  while(ARG_PATHS)
    list(POP_FRONT ARG_PATHS name value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    string(APPEND content "const char* const ${name} = \"${value}\";\n")
  endwhile()
  string(APPEND content "} // namespace varnel::testing::paths\n")
  set(source "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}_paths.cpp")
  file(GENERATE OUTPUT "${source}" CONTENT "${content}")
  target_sources(${ARG_TARGET} PRIVATE "${source}")
endfunction()

# Warnings for the project's own code (never for JUCE's sources).
function(varnel_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unknown-pragmas)
    if(VARNEL_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

# Notes a layer for the include check (varnel_add_layer_include_check): its folders, relative
# to the project folder, and what it links.
#   varnel_record_layer(NAME name DIRS dir... [LIBS lib...])
function(varnel_record_layer)
  cmake_parse_arguments(ARG "" "NAME" "DIRS;LIBS" ${ARGN})
  set(dirs)
  foreach(dir IN LISTS ARG_DIRS)
    get_filename_component(dir "${dir}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH dir "${PROJECT_SOURCE_DIR}" "${dir}")
    list(APPEND dirs "${dir}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VARNEL_LAYERS ${ARG_NAME})
  set_property(GLOBAL PROPERTY VARNEL_LAYER_${ARG_NAME}_DIRS ${dirs})
  set_property(GLOBAL PROPERTY VARNEL_LAYER_${ARG_NAME}_LIBS ${ARG_LIBS})
endfunction()

# A static library made of every .cpp below the given folders (FLAT: in the folders
# themselves, whose subfolders are libraries of their own), but those whose path matches the
# EXCLUDE pattern. The libraries it links are the layers below: the link graph states which
# layer may use which, and the include check holds its headers to it. BATCHED compiles its
# sources in batches (for code over the framework, whose headers take most of a compile).
#   varnel_layer_library(NAME name DIRS dir... [FLAT] [EXCLUDE regex] [LIBS lib...] [BATCHED])
function(varnel_layer_library)
  cmake_parse_arguments(ARG "FLAT;BATCHED" "NAME;EXCLUDE" "DIRS;LIBS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    if(ARG_FLAT)
      file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    else()
      file(GLOB_RECURSE found CONFIGURE_DEPENDS
           "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    endif()
    list(APPEND sources ${found})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(ARG_BATCHED)
    varnel_batch_sources(sources TARGET ${ARG_NAME} SOURCES ${sources})
  endif()
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LIBS})
  varnel_warnings(${ARG_NAME})
  varnel_record_layer(NAME ${ARG_NAME} DIRS ${ARG_DIRS} LIBS ${ARG_LIBS})
endfunction()

# A test that fails when a layer's code includes a header of a layer it does not link
# (cmake/CheckLayerIncludes.cmake). Call it once every layer is made.
function(varnel_add_layer_include_check)
  get_property(layers GLOBAL PROPERTY VARNEL_LAYERS)
  set(content "set(VARNEL_LAYERS ${layers})\n")
  foreach(layer IN LISTS layers)
    get_property(dirs GLOBAL PROPERTY VARNEL_LAYER_${layer}_DIRS)
    get_property(libs GLOBAL PROPERTY VARNEL_LAYER_${layer}_LIBS)
    string(APPEND content "set(VARNEL_LAYER_${layer}_DIRS ${dirs})\nset(VARNEL_LAYER_${layer}_LIBS ${libs})\n")
  endforeach()
  set(description "${PROJECT_BINARY_DIR}/layers.cmake")
  file(CONFIGURE OUTPUT "${description}" CONTENT "${content}" @ONLY)
  add_test(NAME layer_includes
           COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DLAYERS=${description}
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake)
  set_tests_properties(layer_includes PROPERTIES LABELS program TIMEOUT 600)
endfunction()

# A GoogleTest program made of every .cpp in one test folder, registered with CTest. Its sources
# compile in batches (GoogleTest's and, for GUI suites, the framework's headers take most of a
# compile). GUI suites get a main that holds the JUCE GUI initialiser for the whole run.
#   varnel_test_suite(NAME name DIR dir [LIBS lib...] [GUI])
function(varnel_test_suite)
  cmake_parse_arguments(ARG "GUI" "NAME;DIR" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  varnel_batch_sources(sources TARGET ${ARG_NAME} SOURCES ${sources})
  add_executable(${ARG_NAME} ${sources})
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  if(ARG_GUI)
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} varnel_test_gui_main GTest::gmock)
  else()
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  endif()
  varnel_warnings(${ARG_NAME})
  gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST
                       PROPERTIES LABELS ${ARG_NAME}
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
