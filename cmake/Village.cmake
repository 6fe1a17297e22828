# Target helpers shared by every subsystem.
#
#   vv_library(<name> [SOURCES ...] [DEPS ...])  static library vv_<name>, alias vv::<name>, for the
#                                                 calling folder; without sources a header-only library.
#                                                 Includes are rooted at src/ ("foundation/text/..."), but a
#                                                 library sees only its own folder and those of its DEPS.
#   vv_test(<name> SOURCES ... [DEPS ...] [ENV VAR=value] [FIXTURE <fixture>])
#                                                GoogleTest executable test_<name>, run by ctest; with
#                                                FIXTURE its tests need that ctest fixture.
#   vv_bench(<name> SOURCES ... [DEPS ...])      Google Benchmark executable bench_<name>.
#   vv_subsystems()                              add_subdirectory for each folder of VV_SUBSYSTEMS (and
#                                                its top folder) that exists yet below the calling folder.

set(VV_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)
set(VV_INCLUDE_ROOTS ${PROJECT_BINARY_DIR}/include)

function(vv_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPS")
  # The library's include root holds one link, to its own folder, so an include of a library it does
  # not link fails to compile.
  file(RELATIVE_PATH rel ${VV_SOURCE_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${VV_INCLUDE_ROOTS}/${name})
  get_filename_component(parent ${root}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${rel})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${rel} SYMBOLIC)
  endif()
  if(arg_SOURCES)
    add_library(vv_${name} STATIC ${arg_SOURCES})
    target_include_directories(vv_${name} PUBLIC ${root})
    target_link_libraries(vv_${name} PUBLIC ${arg_DEPS})
  else()
    add_library(vv_${name} INTERFACE)
    target_include_directories(vv_${name} INTERFACE ${root})
    target_link_libraries(vv_${name} INTERFACE ${arg_DEPS})
  endif()
  add_library(vv::${name} ALIAS vv_${name})
endfunction()

# COST: about the seconds each of its tests takes, so that a parallel ctest run starts the long ones
# first (a build folder's later runs go by the times measured in the runs before).
function(vv_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FIXTURE;COST" "SOURCES;DEPS;ENV")
  add_executable(test_${name} ${arg_SOURCES})
  target_link_libraries(test_${name} PRIVATE ${arg_DEPS} GTest::gmock GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # A test of a game library (one above the engine and foundation) runs each test in a fresh game state.
  set(game OFF)
  foreach(dep IN LISTS arg_DEPS)
    if(dep MATCHES "^vv::" AND NOT dep MATCHES "^vv::(platform|foundation)")
      set(game ON)
    endif()
  endforeach()
  if(game)
    target_sources(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/FreshGameStateListener.cpp)
    target_link_libraries(test_${name} PRIVATE vv::app)
  endif()
  # Discovered tests take single-valued properties only: one more variable goes in as a modification.
  set(extra "")
  if(arg_ENV)
    string(REGEX REPLACE "^([^=]+)=(.*)$" "\\1=set:\\2" modification "${arg_ENV}")
    set(extra ENVIRONMENT_MODIFICATION "${modification}")
  endif()
  if(arg_FIXTURE)
    list(APPEND extra FIXTURES_REQUIRED ${arg_FIXTURE})
  endif()
  if(arg_COST)
    list(APPEND extra COST ${arg_COST})
  endif()
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VV_DATA_DIR=${PROJECT_SOURCE_DIR}/data" ${extra})
endfunction()

function(vv_bench name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPS")
  add_executable(bench_${name} ${arg_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${arg_DEPS} benchmark::benchmark_main)
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench)
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/benchmarks)
endfunction()

# In build order: a library includes and links only the ones before it. tests/layering checks the
# includes against this list.
set(VV_SUBSYSTEMS
  platform/core
  platform/files
  platform/tween
  platform/text
  platform/ecs
  platform/di
  platform/scene
  platform/assets
  platform/ui
  platform/render
  platform/services
  platform/notifications
  platform/physics
  platform/nav
  platform/spatial
  platform/script
  platform/desktop
  platform/audio
  foundation/text
  foundation/serialization
  foundation/identifier
  foundation/database
  foundation/attributes
  foundation/extensions
  foundation/dateandtime
  foundation/diagnostics
  foundation/statistics
  foundation/spreadsheets
  foundation/localization
  foundation/analytics
  foundation/sceneextensions
  foundation/drawing
  foundation/tweeneditor
  foundation/utils
  foundation/installergenerator
  app
  app/notifications
  audio
  ui/framework
  voxels
  inventory
  game/world
  trade
  game/player
  fsm
  game/quests
  combat
  persistence
  ui/hud
  ui/windows
  ui/offers
  telemetry
  debug
  main
)

# Subsystems land one at a time; a folder is picked up once it has its CMakeLists.txt. A top folder
# with a CMakeLists.txt of its own (tests/foundation, src/foundation's umbrella) is added once too.
function(vv_subsystems)
  set(added "")
  foreach(dir IN LISTS VV_SUBSYSTEMS)
    string(REGEX REPLACE "/.*" "" top ${dir})
    if(NOT top STREQUAL dir AND NOT top IN_LIST added AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${top}/CMakeLists.txt)
      add_subdirectory(${top})
      list(APPEND added ${top})
    endif()
    if(NOT dir IN_LIST added AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
      list(APPEND added ${dir})
    endif()
  endforeach()
endfunction()
