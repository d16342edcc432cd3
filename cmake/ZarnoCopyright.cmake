# Writes the Debian copyright file: HEAD, then the license text from OFL
# (gzip'd) in the file format's indented form, an empty line as " .".
execute_process(COMMAND gzip -dc ${OFL}
  COMMAND sed -e "s/\r//; s/[[:space:]]*$//; s/^$/./; s/^/ /"
  OUTPUT_VARIABLE body RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR body STREQUAL "")
  message(FATAL_ERROR "cannot read the font license ${OFL}: is texlive-base installed?")
endif()
file(READ ${HEAD} head)
file(WRITE ${OUT} "${head}${body}")
