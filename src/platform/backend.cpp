/*
 * Registers the one live backend: constructing a second throws before the pointer changes, so
 * current() keeps returning the first until that is destroyed.
 */
#include "backend.h"

#include <stdexcept>

namespace {

Backend *running = nullptr;

} // namespace

Backend::Backend()
{
    if (running)
        throw std::logic_error("A backend is running already");
    running = this;
}

Backend::~Backend()
{
    running = nullptr;
}

Backend &Backend::current()
{
    if (!running)
        throw std::logic_error("No backend: the application has not started");
    return *running;
}
