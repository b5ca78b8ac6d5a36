# Fails when the architecture page has grown past one page, the map a newcomer reads at once; what
# each part does in detail belongs in docs/reference/.
file(READ ${MAP} text)
string(REGEX MATCHALL "\n" ends "${text}")
list(LENGTH ends lines)
if(lines GREATER LIMIT)
  message(FATAL_ERROR "${MAP} has ${lines} lines, more than the ${LIMIT} of one page: move details into docs/reference/")
endif()
