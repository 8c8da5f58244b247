# Writes a gzipped manual page from a program's --help, at build time:
#   cmake -DPROGRAM=path -DNAME=zonemark -DSUMMARY="..." -DVERSION=1.2 -DSEE_ALSO=other -DOUT=zonemark.1.gz -P help-to-man.cmake
# The help text is kept as it is laid out (.nf), so the page says exactly
# what --help says.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()
# roff: a backslash is \e, a minus sign \-, and a line must not start with a control character.
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(TOUPPER "${NAME}" title)
string(REPLACE "-" "\\-" name "${NAME}")
set(page ".TH ${title} 1 \"\" \"Zonemark ${VERSION}\" \"User Commands\"
.SH NAME
${name} \\- ${SUMMARY}
.SH DESCRIPTION
.nf
${help}.fi
.SH FILES
Zonemark.ini: the settings, in ~/.config/zonemark/ (or $XDG_CONFIG_HOME/zonemark/) for an installed copy.
.PP
/usr/share/zonemark/help/: the help pages the editor shows on F1.
.SH SEE ALSO
.BR ${SEE_ALSO} (1)
")
get_filename_component(plain "${OUT}" NAME_WLE)
get_filename_component(dir "${OUT}" DIRECTORY)
file(WRITE "${dir}/${plain}" "${page}")
# -n: no name or time stamp, so the package is the same from build to build.
execute_process(COMMAND gzip -9nf "${dir}/${plain}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed (${status})")
endif()
