# Runs the click dump and holds its SHA-256 to the digest committed beside it
# (tests/click_dump.sha256): every seeded click's lines, registers and draws as they were.
# Called by ctest as: cmake -DDUMP=<binary> -DOUT=<file> -DDIGEST=<file> -P <this script>
execute_process(COMMAND ${DUMP} OUTPUT_FILE ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the click dump did not run to the end: ${status}")
endif()
file(SHA256 ${OUT} got)
file(STRINGS ${DIGEST} wanted LIMIT_COUNT 1)
if(NOT got STREQUAL wanted)
  message(FATAL_ERROR "the clicks changed: the dump's SHA-256 is ${got}, the committed one "
                      "${wanted}. Compare ${OUT} with the dump of the last commit before "
                      "the change to see what changed; where it is meant, commit the new "
                      "digest.")
endif()
