/*
 * Keeps the host's bot-control replicas and their entries in the server's object list in step, so
 * a bot's replica is listed as soon as it is made and is unlisted before it is deleted.
 */
#include "net/objects/bots/NetBotControlManager.h"

#include "net/replication/NetServer.h"
#include "net/objects/NetRagdoll.h"
#include "net/objects/bots/NetBotControl.h"

NetBotControlManager::NetBotControlManager(NetServer* owner) : server(owner) {}

NetBotControlManager::~NetBotControlManager()
{
    // The index is tested before it drops, so three replicas go as 2, 1, 0 and an empty list runs
    // no pass.
    for (size_t i = replicas.size(); i-- > 0;)
        delete replicas[i];
}

NetBotControl* NetBotControlManager::Add(NetRagdoll* bot)
{
    auto* replica = new NetBotControl(bot);
    replicas.push_back(replica);
    if (server != nullptr)
        server->AddObject(replica);
    return replica;
}

void NetBotControlManager::Remove(Ragdoll* bot)
{
    for (size_t i = replicas.size(); i-- > 0;) {
        NetBotControl* replica = replicas[i];
        // Only addresses are compared; the bot passed in is not read.
        if (static_cast<Ragdoll*>(replica->botFighter) != bot)
            continue;
        if (server != nullptr)
            server->RemoveObject(replica);
        replicas.erase(replicas.begin() + static_cast<std::ptrdiff_t>(i));
        delete replica;
        // Erasing shifts the later entries, so the walk ends at the first match.
        return;
    }
}

void NetBotControlManager::Update(GameContext* context)
{
    for (NetBotControl* replica : replicas)
        replica->Update(context);
}
