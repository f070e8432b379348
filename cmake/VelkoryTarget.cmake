# Settings shared by every target of the project.
#
# Project text is GBK at run time: sources are UTF-8 and string literals are
# compiled into GB18030 (identical to GBK for every GBK character).
# Only GCC can compile literals into another character set; a Clang build
# compiles (for analysis tools) but its literals are UTF-8, so the program's
# texts and their tests need GCC.
function(velkory_target_defaults target)
  target_compile_options(${target} PRIVATE
    -finput-charset=UTF-8
    -Wall -Wextra -Wno-unused-parameter -Werror=format)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fexec-charset=GB18030)
  endif()
  if(VELKORY_SANITIZE)
    target_compile_options(${target} PRIVATE
      -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# A library built from every source file in the listed folders.
function(velkory_library name)
  cmake_parse_arguments(ARG "" "" "DIRS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND sources ${dir_sources})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  velkory_target_defaults(${name})
endfunction()

# GoogleTest instantiates its value printer once per type and the linker
# keeps one of the copies: a file that compares strings or rectangles without
# seeing our PrintTo overloads would decide how every file prints them. So
# every test file sees them.
function(velkory_test_printers target)
  target_compile_options(${target} PRIVATE
    "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/support/Printers.h"
    "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/support/GeometryPrinters.h")
endfunction()

# One test program per folder of tests, registered test by test with CTest.
function(velkory_test_folder name dir)
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  velkory_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARGN} velkory_testsupport GTest::gtest GTest::gtest_main)
  velkory_test_printers(${name})
  # Tests find the repository's own files (the sample project) from here.
  target_compile_definitions(${name} PRIVATE VELKORY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  message(WARNING "Text literals stay UTF-8 with ${CMAKE_CXX_COMPILER_ID}: build with GCC to run the program or its tests.")
endif()
