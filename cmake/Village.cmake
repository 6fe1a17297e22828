# Target helpers shared by every subsystem.
#
#   vv_library(<name> SOURCES ... [DEPS ...])  static library vv_<name>, alias vv::<name>;
#                                               includes are rooted at src/ ("foundation/...").
#   vv_test(<name> SOURCES ... [DEPS ...])      GoogleTest executable test_<name>, run by ctest.
#   vv_bench(<name> SOURCES ... [DEPS ...])     Google Benchmark executable bench_<name>.
#   vv_subsystems()                             add_subdirectory for each folder of VV_SUBSYSTEMS that
#                                               exists yet below the calling folder (src/, tests/, bench/).

set(VV_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

function(vv_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPS")
  add_library(vv_${name} STATIC ${arg_SOURCES})
  add_library(vv::${name} ALIAS vv_${name})
  target_include_directories(vv_${name} PUBLIC ${VV_SOURCE_ROOT})
  target_link_libraries(vv_${name} PUBLIC ${arg_DEPS})
endfunction()

function(vv_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPS")
  add_executable(test_${name} ${arg_SOURCES})
  target_link_libraries(test_${name} PRIVATE ${arg_DEPS} GTest::gmock GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VV_DATA_DIR=${PROJECT_SOURCE_DIR}/data")
endfunction()

function(vv_bench name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPS")
  add_executable(bench_${name} ${arg_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${arg_DEPS} benchmark::benchmark_main)
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/benchmarks)
endfunction()

# In build order: each library links only the ones above it.
set(VV_SUBSYSTEMS
  platform/core
  platform/files
  platform/tween
  foundation
  platform/ecs
  platform/di
  platform/scene
  platform/assets
  platform/ui
  platform/render
  platform/services
  platform/physics
  platform/nav
  platform/audio
  app
  audio
  ui/framework
  voxels
  inventory
  game/world
  game/player
  fsm
  game/quests
  combat
  persistence
  ui/hud
  ui/windows
  trade
  ui/offers
  telemetry
  debug
  main
)

# Subsystems land one at a time; a folder is picked up once it has its CMakeLists.txt.
function(vv_subsystems)
  foreach(dir IN LISTS VV_SUBSYSTEMS)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
