# Helpers shared by every module's CMakeLists.txt.

# Our code builds with warnings as errors; outside headers are included as system headers.
function(velmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wpedantic -Werror)
endfunction()

# velmora_library(NAME SOURCES ... DEPS ...): a static library of one module.
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  velmora_warnings(${name})
endfunction()

# velmora_test(NAME SOURCES ... DEPS ...): a GoogleTest binary registered with ctest.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VELMORA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/data"
    VELMORA_SHARED_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/../shared/testdata")
  velmora_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()

# velmora_bench(NAME SOURCES ... DEPS ...): a Google Benchmark program.
function(velmora_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  velmora_warnings(${name})
endfunction()

# Adds every sub-folder of LAYER that has a CMakeLists.txt, in name order.
macro(velmora_add_modules layer)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${layer}/CMakeLists.txt)
    add_subdirectory(${layer})
  else()
    file(GLOB _velmora_children RELATIVE ${PROJECT_SOURCE_DIR}/${layer} ${PROJECT_SOURCE_DIR}/${layer}/*)
    list(SORT _velmora_children)
    foreach(_child ${_velmora_children})
      if(EXISTS ${PROJECT_SOURCE_DIR}/${layer}/${_child}/CMakeLists.txt)
        add_subdirectory(${layer}/${_child})
      endif()
    endforeach()
  endif()
endmacro()
