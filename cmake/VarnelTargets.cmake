# Helpers shared by the layer CMake files.

# Warnings for the project's own code (never for JUCE's sources).
function(varnel_warnings target)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unknown-pragmas)
    if(VARNEL_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

# A static library made of every .cpp below the given folders, but those whose path
# matches the EXCLUDE pattern. The libraries it links are the layers below: the link
# graph states which layer may use which.
#   varnel_layer_library(NAME name DIRS dir... [EXCLUDE regex] [LIBS lib...])
function(varnel_layer_library)
  cmake_parse_arguments(ARG "" "NAME;EXCLUDE" "DIRS;LIBS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_LIBS})
  varnel_warnings(${ARG_NAME})
endfunction()

# A GoogleTest program made of every .cpp in one test folder, registered with CTest.
#   varnel_test_suite(NAME name DIR dir [LIBS lib...] [GUI])
# GUI suites get a main that holds the JUCE GUI initialiser for the whole run.
function(varnel_test_suite)
  cmake_parse_arguments(ARG "GUI" "NAME;DIR" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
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
