# servers that stall until a bound of the client ends the request
set_tests_properties(${name} PROPERTIES TIMEOUT 300)
