# Replays the XML fuzzer's seed corpus and every input that ever crashed it,
# with a plain driver, so that the ordinary build runs them as a test.
add_executable(xml_fuzz_replay ${PROJECT_SOURCE_DIR}/fuzz/xml_load_fuzzer.cpp ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
target_link_libraries(xml_fuzz_replay PRIVATE orvo_xml)
add_test(NAME xml_fuzz_replay COMMAND xml_fuzz_replay ${PROJECT_SOURCE_DIR}/tests/fixtures/xml/corpus)
