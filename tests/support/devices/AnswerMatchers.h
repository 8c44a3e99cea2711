/*
 * GoogleMock matchers that check a child's answer for success, for its data or for one kind of
 * communication error.
 */
#pragma once

#include "testbench/child/Answer.h"

#include <gmock/gmock.h>

MATCHER(IsResponse, "")
{
    return arg.Ok();
}

MATCHER_P(CarriesData, data, "")
{
    return arg.Ok() && arg.data == data;
}

MATCHER_P(IsCommunicationError, kind, "")
{
    return arg.outcome == testbench::Outcome::CommunicationError && arg.error == kind;
}
