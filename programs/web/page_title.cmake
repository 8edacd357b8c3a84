# cmake -DIN=index.html -DOUT=... -DIDENTITY=issue_identity.cmake -P page_title.cmake
# The page with @ISSUE_NAME@ as the issue's name ("TITLE #NUMBER"), escaped for HTML.
cmake_minimum_required(VERSION 3.20)
include(${IDENTITY})
set(name "${ISSUE_NAME}")
string(REPLACE "&" "&amp;" name "${name}")
string(REPLACE "<" "&lt;" name "${name}")
string(REPLACE ">" "&gt;" name "${name}")
string(REPLACE "\"" "&quot;" name "${name}")
file(READ ${IN} page)
string(REPLACE "@ISSUE_NAME@" "${name}" page "${page}")
file(WRITE ${OUT}.new "${page}")
file(RENAME ${OUT}.new ${OUT})
