# Values that a build may replace with -D.

set(PELMO_ANALYTICS_KEY_PROD b81e4f29c07a3d65e2f19c84a0b736de CACHE STRING "Analytics app key for production")
set(PELMO_ANALYTICS_KEY_STAGING e29c0b71f4d8a63c5b10e97f2a8d4c61 CACHE STRING "Analytics app key for staging")
set(PELMO_ANALYTICS_KEY_QA 7f3b91e0c5a2d84f6e17b0c39d52a8e4 CACHE STRING "Analytics app key for other environments")

foreach(key PELMO_ANALYTICS_KEY_PROD PELMO_ANALYTICS_KEY_STAGING PELMO_ANALYTICS_KEY_QA)
    set_property(SOURCE pelmo/native/DOVEruInterface.cpp APPEND PROPERTY COMPILE_DEFINITIONS ${key}="${${key}}")
endforeach()
