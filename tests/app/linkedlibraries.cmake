# Fails when the program needs any library of the web engine or of what it
# brings (Quick, Qml, WebChannel, Positioning); the web module must need them,
# which shows the pattern would notice them.
set(pattern "libQt6(WebEngine|Quick|Qml|WebChannel|Positioning)[A-Za-z]*\\.so")
foreach(var PROGRAM MODULE)
  execute_process(COMMAND ldd ${${var}} OUTPUT_VARIABLE out_${var} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ldd ${${var}} failed")
  endif()
endforeach()
string(REGEX MATCHALL "${pattern}" found "${out_PROGRAM}")
if(found)
  list(REMOVE_DUPLICATES found)
  message(FATAL_ERROR "${PROGRAM} needs ${found}")
endif()
if(NOT out_MODULE MATCHES "libQt6WebEngineWidgets")
  message(FATAL_ERROR "the check does not see the web engine in ${MODULE}:\n${out_MODULE}")
endif()
message(STATUS "${PROGRAM} needs no web engine library")
