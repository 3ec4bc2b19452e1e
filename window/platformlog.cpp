/*
 * Defines the category that the header declares; the definition must stay in one source file.
 */
#include "platformlog.h"

Q_LOGGING_CATEGORY(lcPlatform, "bifid.platform")
