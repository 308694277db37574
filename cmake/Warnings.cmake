# Project warnings, applied per target so system headers stay quiet.
function(ossavale_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor
    # Descriptions are designated initialisers over structs that default themselves.
    -Wno-missing-field-initializers)
  if(OSSAVALE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library made of every source file below a folder of the repository.
function(ossavale_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  ossavale_warnings(${name})
endfunction()

# A GoogleTest program made of every test file below tests/<dir>, registered with ctest.
function(ossavale_test_program name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/HeadlessMain.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock)
  ossavale_warnings(${name})
  target_compile_definitions(${name} PRIVATE
    OSSAVALE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" OSSAVALE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;OSSAVALE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  add_dependencies(tests ${name})
endfunction()
