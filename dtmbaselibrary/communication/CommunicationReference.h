#pragma once

#include "platform/xml/Node.h"

// The connection that a document of any protocol names; empty when it names none.
std::wstring ExtractCommunicationReference(const xml::Node& document);
