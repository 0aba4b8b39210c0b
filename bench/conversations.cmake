# The history viewer opening a history file of 100,000 records.
if(TARGET talvora_conversations)
    add_executable(bench_conversations ${CMAKE_CURRENT_LIST_DIR}/bench_Conversations.cpp)
    target_link_libraries(bench_conversations PRIVATE talvora_conversations benchmark::benchmark)
endif()

# A chat line appended to a shown conversation view, and its paint.
if(TARGET talvora_conversations)
    add_executable(bench_ChatView ${CMAKE_CURRENT_LIST_DIR}/bench_ChatView.cpp)
    target_link_libraries(bench_ChatView PRIVATE talvora_conversations benchmark::benchmark)
endif()
