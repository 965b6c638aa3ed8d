# Third-party libraries, all from Debian packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(pugixml REQUIRED)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
find_package(CLI11 CONFIG REQUIRED)

# Bullet, single precision.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(rr::bullet ALIAS PkgConfig::BULLET)

# Recast/Detour ships neither a CMake config nor a pkg-config file on Debian.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
add_library(rr_recast INTERFACE)
target_include_directories(rr_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(rr_recast INTERFACE ${DETOUR_LIB} ${RECAST_LIB})
add_library(rr::recast ALIAS rr_recast)

if(RR_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(RR_BUILD_BENCH)
  find_package(benchmark QUIET)
endif()

# The window: SDL2 with an OpenGL context, SDL_ttf glyphs, fontconfig lookups, PNG pictures.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED)
