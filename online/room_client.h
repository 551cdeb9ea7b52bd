#pragma once
// The realtime room client as the match controller and the loader need it. The online
// layer provides one; until it exists RoomManager::Client stays null.
class RoomClient {
 public:
  virtual ~RoomClient() = default;
  virtual bool InRoom() const = 0;
  virtual bool IsConnected() const = 0;
  virtual void LeaveRoom() = 0;
  virtual void Disconnect() = 0;
  // Its network work; every room callback of the frame arrives inside this call.
  virtual void Service() = 0;
};
