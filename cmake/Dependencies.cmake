# Every library comes from Debian packages (scripts/setup.sh installs them); the web build's from
# Debian's sources (scripts/web-deps.sh).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
# Inflates a full-screen PNG's stream some ten times as fast as zlib; libtiff loads it already.
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
if(SALON_TESTS)  # only the tests serve HTTP
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)   # Debian's version file is broken: no version here
find_package(SDL2_mixer REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(CURL REQUIRED)
find_package(pugixml REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(ZLIB REQUIRED)
find_package(JPEG REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS stacktrace_backtrace)
