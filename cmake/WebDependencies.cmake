# The browser build's libraries, under the names the desktop build finds through pkg-config and find_package, so
# the modules link the same targets either way. scripts/web.sh builds them from Debian's source packages into
# VELMORA_WEB_PREFIX (include/ and lib/); GL ES, EGL, OpenAL and threads come with emscripten itself.
if(NOT VELMORA_WEB_PREFIX)
  if(DEFINED ENV{VELMORA_WEB_PREFIX})
    set(VELMORA_WEB_PREFIX $ENV{VELMORA_WEB_PREFIX})
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(VELMORA_WEB_PREFIX $ENV{XDG_CACHE_HOME}/velmora-web/prefix)
  else()
    set(VELMORA_WEB_PREFIX $ENV{HOME}/.cache/velmora-web/prefix)
  endif()
endif()
set(VELMORA_WEB_PREFIX ${VELMORA_WEB_PREFIX} CACHE PATH "Where scripts/web.sh put the browser build's libraries")
if(NOT EXISTS ${VELMORA_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "no browser libraries in ${VELMORA_WEB_PREFIX}: run scripts/web.sh")
endif()

# velmora_web_library(TARGET [LIBS ...] [INCLUDES ...] [OPTIONS ...]): an imported target over the prefix.
function(velmora_web_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(_libs "")
  foreach(_lib ${ARG_LIBS})
    list(APPEND _libs ${VELMORA_WEB_PREFIX}/lib/lib${_lib}.a)
  endforeach()
  set(_includes ${VELMORA_WEB_PREFIX}/include)
  foreach(_include ${ARG_INCLUDES})
    list(APPEND _includes ${VELMORA_WEB_PREFIX}/include/${_include})
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${_libs}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_includes}"
    INTERFACE_INCLUDE_DIRECTORIES "${_includes}"
    INTERFACE_LINK_OPTIONS "${ARG_OPTIONS}")
endfunction()

velmora_web_library(PkgConfig::SDL2 LIBS SDL2 INCLUDES SDL2)
velmora_web_library(PkgConfig::BULLET LIBS BulletDynamics BulletCollision LinearMath INCLUDES bullet)
velmora_web_library(PkgConfig::FREETYPE LIBS freetype INCLUDES freetype2)
velmora_web_library(PkgConfig::STB LIBS stb)
velmora_web_library(PkgConfig::TINYOBJLOADER LIBS tinyobjloader)
velmora_web_library(SQLite::SQLite3 LIBS sqlite3)
velmora_web_library(nlohmann_json::nlohmann_json)
velmora_web_library(glm::glm)
velmora_web_library(PkgConfig::EGL)
velmora_web_library(PkgConfig::GLES OPTIONS "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2")
velmora_web_library(PkgConfig::OPENAL OPTIONS -lopenal)
velmora_web_library(Threads::Threads)
# engine/audio finds Debian's libstb by file; here it is the prefix's.
set(VELMORA_STB_LIBRARY ${VELMORA_WEB_PREFIX}/lib/libstb.a CACHE FILEPATH "stb implementations")
