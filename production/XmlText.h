// Text put into the XML files the pipeline writes for spumux and the authoring library.
#pragma once

#include "platform/vcl/System.h"

// The value with "&", "<", ">" and '"' written as entities and a tab, line feed and carriage
// return as character references, so that a path such as "A & B" or one holding a tab reaches
// the reader as it is.
String XmlEscape(const String& Value);
