#include "net/replication/NetClient.h"

#include "app/GameContext.h"
#include "app/GameGlobals.h"
#include "app/ui/GameUtility.h"
#include "app/ui/SafeDelete.h"
#include "net/transport/NetNumber.h"

#include <algorithm>
#include <cstring>

void NetClientDelegate::WelcomeOnboard(int) {}
void NetClientDelegate::GoodbyeServer() {}
void NetClientDelegate::ActionFromServer(char*) {}
NetObject* NetClientDelegate::CreateNetObject(NetData const&) { return nullptr; }
void NetClientDelegate::DestroyNetObject(NetObject*) {}

namespace {

// A text copied into a buffer of the caller's own, ready to be cut in place. The copy is
// never the process-wide buffer: a callback that uses that one, or grows it, would otherwise
// pull the rest of our text out from under us.
std::vector<char> OwnedCopy(char const* text)
{
    size_t const length = text != nullptr ? std::strlen(text) : 0;
    std::vector<char> copy(text, text + length);
    copy.push_back('\0');
    return copy;
}

}  // namespace

NetClient::NetClient(NetClientDelegate* delegate, SocketLayer& layer) : client(new UDPClient(layer)), delegate(delegate) {}

NetClient::~NetClient()
{
    SAFE_DELETE->AddSafeObject(client);
}

void NetClient::ListenData()
{
    ListenData(GAME_CONTEXT != nullptr ? GAME_CONTEXT->frameFactor : 1.0f);
}

void NetClient::ListenData(float frameFactor)
{
    for (auto& record : client->GetData()) {
        switch (record->type) {
        case Sync:
            receivedSnapshot = true;
            playback.Push(std::move(record));
            break;
        case ServerAction:
            if (delegate != nullptr) {
                std::vector<char> copy = OwnedCopy(record->text.c_str());
                delegate->ActionFromServer(copy.data());
            }
            break;
        case Onboard:
            if (record->ints.empty())
                break;
            ownId = record->ints[0];
            if (delegate != nullptr)
                delegate->WelcomeOnboard(ownId);
            break;
        default:
            break;
        }
    }
    playback.Step(frameFactor, *this);
}

void NetClient::Action(char const* text, int value)
{
    UDPData record;
    record.type = PlayerAction;
    record.value = value;
    client->Send(record, text);
}

void NetClient::FastAction(char const* text, int value)
{
    UDPData record;
    record.type = PlayerAction;
    record.value = value;
    if (!client->SendFast(record, text))
        client->Send(record, text);
}

NetObject* NetClient::FindNetObject(int id)
{
    for (size_t i = replicas.size(); i-- > 0;) {
        if (replicas[i]->objectId == id)
            return replicas[i];
    }
    return nullptr;
}

void NetClient::SyncData(char const* records)
{
    std::vector<char> copy = OwnedCopy(records);
    for (char* line : GameUtility::SplitString(copy.data(), '\n', -1)) {
        NetData record;
        // Without its id and kind a record names nothing we could update or build.
        if (line[0] == '\0' || !record.UnpackData(line) || record.ints.size() < 2)
            continue;
        if (NetObject* replica = FindNetObject(record.ints[0])) {
            replica->ApplyNetData(record);
            continue;
        }
        if (delegate == nullptr)
            continue;
        NetObject* const made = delegate->CreateNetObject(record);
        // An object listed twice would outlive its first listing once the mode frees it.
        if (made != nullptr && std::find(replicas.begin(), replicas.end(), made) == replicas.end()) {
            made->delegate = this;
            replicas.push_back(made);
        }
    }
}

void NetClient::ClearInactiveObject(char const* ids)
{
    std::vector<char> copy = OwnedCopy(ids);
    std::vector<int32_t> listed;
    for (char* field : GameUtility::SplitString(copy.data(), ',', -1)) {
        int32_t id = 0;
        // Names past what any room lists are not read: a marker costs bounded work.
        if (listed.size() >= kMaxMarkerIds)
            break;
        if (field[0] != '\0' && NetNumber::ParseInt(field, id))
            listed.push_back(id);
    }
    // Each listed id keeps one replica: the ids sorted, each taken at most once.
    std::sort(listed.begin(), listed.end());
    std::vector<bool> taken(listed.size(), false);
    for (size_t i = replicas.size(); i-- > 0;) {
        NetObject* const replica = replicas[i];
        size_t k = static_cast<size_t>(std::lower_bound(listed.begin(), listed.end(), replica->objectId) - listed.begin());
        while (k < listed.size() && listed[k] == replica->objectId && taken[k])
            ++k;
        if (k < listed.size() && listed[k] == replica->objectId) {
            taken[k] = true;
            continue;
        }
        replicas.erase(replicas.begin() + static_cast<std::ptrdiff_t>(i));
        if (delegate != nullptr)
            delegate->DestroyNetObject(replica);
    }
}

void NetClient::SyncDisplay(char const* records, double clock, double next, double t)
{
    float const fraction = static_cast<float>((next - clock) / (t - clock));
    std::vector<char> copy = OwnedCopy(records);
    for (char* line : GameUtility::SplitString(copy.data(), '\n', -1)) {
        NetData record;
        if (line[0] == '\0' || !record.UnpackData(line) || record.ints.size() < 2)
            continue;
        if (NetObject* replica = FindNetObject(record.ints[0]))
            replica->SyncDisplay(record, fraction);
    }
}
