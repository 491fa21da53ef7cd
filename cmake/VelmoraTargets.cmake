# Helpers shared by every module's CMakeLists.txt.

# Our code builds with warnings as errors; outside headers are included as system headers.
function(velmora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wpedantic -Werror)
  if(EMSCRIPTEN)
    # The browser toolchain's libc++ has only <experimental/coroutine> (engine/core/Coroutine.h picks it), which
    # its clang marks deprecated.
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine)
  endif()
endfunction()

# velmora_library(NAME [ALL_SOURCES] SOURCES ... DEPS ...): a static library of one module. ALL_SOURCES takes
# every .cpp of the folder, so a new component is its class files plus its registration line.
function(velmora_library name)
  cmake_parse_arguments(ARG "ALL_SOURCES" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_ALL_SOURCES)
    file(GLOB _folder_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(APPEND ARG_SOURCES ${_folder_sources})
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  velmora_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY VELMORA_LIBRARIES ${name})
endfunction()

# velmora_test(NAME SOURCES ... DEPS ... [LABELS ...]): a GoogleTest binary registered with ctest. It sees the game's
# data/ as VELMORA_TEST_DATA_DIR and the tests' own files (tests/data/) as VELMORA_TEST_FILES_DIR.
# Label "threads" marks tests of worker-thread hand-offs; the tsan preset runs those.
function(velmora_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} velmora_test_main GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VELMORA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/data"
    VELMORA_TEST_FILES_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  velmora_warnings(${name})
  if("threads" IN_LIST ARG_LABELS)
    if(NOT TARGET all_thread_tests)
      add_custom_target(all_thread_tests)
    endif()
    add_dependencies(all_thread_tests ${name})
  endif()
  set(labels ${ARG_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" LABELS "${labels}")
endfunction()

# velmora_bench(NAME SOURCES ... DEPS ...): a Google Benchmark program.
function(velmora_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  velmora_warnings(${name})
endfunction()

# Adds every folder below FOLDER that has a CMakeLists.txt (searching deeper where one has none), in name order.
macro(velmora_add_modules folder)
  file(GLOB_RECURSE _velmora_lists RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*CMakeLists.txt)
  list(SORT _velmora_lists)
  set(_velmora_added "")
  foreach(_list ${_velmora_lists})
    get_filename_component(_dir ${_list} DIRECTORY)
    set(_covered FALSE)
    foreach(_done ${_velmora_added})
      string(FIND "${_dir}/" "${_done}/" _at)
      if(_at EQUAL 0)
        set(_covered TRUE)
      endif()
    endforeach()
    if(NOT _covered)
      add_subdirectory(${_dir})
      list(APPEND _velmora_added ${_dir})
    endif()
  endforeach()
endmacro()
