#pragma once

// The owner of a loading indicator: the one that can give up waiting.
class LoadingIndicatorDelegate {
public:
    virtual ~LoadingIndicatorDelegate() = default;

    // The wait is given up. Does nothing unless overridden.
    virtual void CancelLoading() {}
};
