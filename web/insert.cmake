# cmake -DTEMPLATE=FILE -DMARKER=TEXT "-DPARTS=FILE;..." -DOUT=FILE -P insert.cmake: writes TEMPLATE
# to OUT with MARKER replaced by the parts' text, one after another, so a page carries what a
# native tool made at build time.
file(READ ${TEMPLATE} text)
set(parts "")
foreach(part ${PARTS})
  file(READ ${part} piece)
  string(APPEND parts "${piece}")
endforeach()
string(FIND "${text}" "${MARKER}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "insert.cmake: ${TEMPLATE} has no ${MARKER}")
endif()
string(REPLACE "${MARKER}" "${parts}" text "${text}")
file(WRITE ${OUT}.tmp "${text}")
file(RENAME ${OUT}.tmp ${OUT})
