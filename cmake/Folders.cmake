# salon_library(NAME DIR...): a static library of every .cpp under the folders, except the
# program's entry point. Headers are included as "engine/Node.h", "layers/Layer.h", ...
function(salon_library name)
  set(sources "")
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/src/app/main\\.cpp$")
  # The browser's forms live in web/ folders and stand in for the desktop files SALON_DESKTOP_FORMS names.
  if(EMSCRIPTEN)
    foreach(form IN LISTS SALON_DESKTOP_FORMS)
      list(FILTER sources EXCLUDE REGEX "/src/${form}$")
    endforeach()
  else()
    list(FILTER sources EXCLUDE REGEX "/web/[^/]+\\.cpp$")
  endif()
  if(NOT sources)
    set(stub ${CMAKE_BINARY_DIR}/stub_${name}.cpp)
    file(WRITE ${stub} "")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# salon_test(NAME DIR LIBS...): one test program of every .cpp under tests/DIR, registered with CTest.
function(salon_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    SALON_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    SALON_BINARY_DIR="${CMAKE_BINARY_DIR}"
    SALON_TESTDATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endfunction()
