#pragma once

// Ends the process. Behind a seam so tests can watch the end instead of dying.
class ProcessEnd
{
public:
    virtual ~ProcessEnd() = default;
    virtual void end(int exitCode) = 0;
};
