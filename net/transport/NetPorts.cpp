/*
 * Hands out ids 0, 1, 2 and so on from one atomic counter, so concurrent callers get different
 * ones.
 */
#include "net/transport/NetPorts.h"

int NextEndpointId()
{
    static std::atomic<int> next{0};
    return next.fetch_add(1);
}
