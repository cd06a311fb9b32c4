# The web build's libraries: built by scripts/web-deps.sh from Debian's sources into SALON_WEB_DEPS.
# They get the same target names as the desktop's packages, so the libraries link alike; what the
# browser gives instead (fetch for curl, a font table for fontconfig) links to nothing.
set(SALON_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for the web")
if(NOT EXISTS "${SALON_WEB_DEPS}/.done")
  message(FATAL_ERROR "SALON_WEB_DEPS must name the prefix that scripts/web-deps.sh printed")
endif()

function(salon_web_library target)
  add_library(${target} INTERFACE IMPORTED)
  set(files "")
  foreach(name IN LISTS ARGN)
    list(APPEND files "${SALON_WEB_DEPS}/lib/lib${name}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${SALON_WEB_DEPS}/include;${SALON_WEB_DEPS}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

salon_web_library(ZLIB::ZLIB z)
salon_web_library(PkgConfig::PIXMAN pixman-1)
target_include_directories(PkgConfig::PIXMAN INTERFACE "${SALON_WEB_DEPS}/include/pixman-1")
salon_web_library(pugixml::pugixml pugixml)
salon_web_library(SDL2::SDL2 SDL2)
salon_web_library(SDL2_image::SDL2_image SDL2_image)
salon_web_library(SDL2_mixer::SDL2_mixer SDL2_mixer)
salon_web_library(SDL2_ttf::SDL2_ttf SDL2_ttf freetype z)
salon_web_library(nlohmann_json::nlohmann_json)
salon_web_library(Boost::stacktrace_backtrace)
# No call stacks in wasm: the error type still works, with an empty stack.
target_compile_definitions(Boost::stacktrace_backtrace INTERFACE BOOST_STACKTRACE_USE_NOOP)
salon_web_library(PkgConfig::FONTCONFIG)
salon_web_library(CURL::libcurl)
salon_web_library(Threads::Threads)

# The game throws and catches its own errors; wasm needs that asked for at compile and link time.
add_compile_options(-fexceptions)
# Wasm's SIMD (every current browser and node have it) lets the pixel loops vectorise.
add_compile_options(-msimd128)
add_link_options(-fexceptions)
