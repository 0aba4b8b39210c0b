# Relay of instant messages through talvora-localservice between 100 clients on loopback.
set(ls_tests ${PROJECT_SOURCE_DIR}/tests/localservice)
add_executable(bench_localservice
    ${CMAKE_CURRENT_LIST_DIR}/bench_localservice.cpp
    ${ls_tests}/CServiceProcess.cpp ${ls_tests}/CRawClient.cpp ${ls_tests}/CCssTestClient.cpp
    ${ls_tests}/CssFrames.cpp ${ls_tests}/CLoadSeed.cpp)
target_include_directories(bench_localservice PRIVATE ${PROJECT_SOURCE_DIR} ${ls_tests})
target_link_libraries(bench_localservice PRIVATE talvora_localservice_core benchmark::benchmark)
target_compile_definitions(bench_localservice PRIVATE
    TALVORA_LOCALSERVICE_EXE="$<TARGET_FILE:talvora-localservice>")
add_dependencies(bench_localservice talvora-localservice)
