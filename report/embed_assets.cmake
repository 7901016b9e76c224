# Writes OUTPUT, a C++ source that holds the page's files as string views.
# Run as: cmake -DSOURCE_DIR=... -DOUTPUT=... -P embed_assets.cmake
set(text "// Generated from page.html, page.css and page.js; edit those.\n#include \"report/page_assets.h\"\n\nnamespace counterpoint::report {\n\n")
foreach(pair "pageHtml=page.html" "pageCss=page.css" "pageJs=page.js")
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 name)
  list(GET parts 1 file)
  file(READ "${SOURCE_DIR}/${file}" content)
  string(APPEND text "extern const std::string_view ${name} = R\"asset(${content})asset\";\n")
endforeach()
string(APPEND text "\n}  // namespace counterpoint::report\n")
file(WRITE "${OUTPUT}" "${text}")
