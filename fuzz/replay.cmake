# Replays the XML fuzzer's seed corpus and every input that ever crashed it,
# with a plain driver, so that the ordinary build runs them as a test.
add_executable(xml_fuzz_replay ${PROJECT_SOURCE_DIR}/fuzz/xml_load_fuzzer.cpp ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
target_link_libraries(xml_fuzz_replay PRIVATE orvo_xml)
add_test(NAME xml_fuzz_replay COMMAND xml_fuzz_replay ${PROJECT_SOURCE_DIR}/tests/fixtures/xml/corpus)

# The same for the sheet readers' fuzzers: their seeds, the hostile files the
# readers must refuse or read within bounds, and every input that ever crashed
# one of them.
foreach(_kind xlsx xls csv)
  add_executable(${_kind}_fuzz_replay ${PROJECT_SOURCE_DIR}/fuzz/${_kind}_load_fuzzer.cpp ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
  target_include_directories(${_kind}_fuzz_replay PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
  target_link_libraries(${_kind}_fuzz_replay PRIVATE orvo_sheets)
  if(_kind STREQUAL "xls")
    target_sources(${_kind}_fuzz_replay PRIVATE ${PROJECT_SOURCE_DIR}/src/sheets/xls/BiffScan.cpp)
  endif()
  add_test(NAME ${_kind}_fuzz_replay
    COMMAND ${_kind}_fuzz_replay ${PROJECT_SOURCE_DIR}/tests/fixtures/sheets/corpus/${_kind})
  set_tests_properties(${_kind}_fuzz_replay PROPERTIES TIMEOUT 300)
endforeach()
