#pragma once

#include <QString>

#include <cstdint>

// What a transfer window tells the IM window that owns it. Every call comes on the GUI thread, queued
// after the event that caused it, in the order of the events; from OnFileTransferClose the host removes
// the window, with deleteLater (CFileTransferDlgList::Remove does so). key is the transfer's key (the SSRC of
// its SF_FT channel).
class IFileTransferHost
{
public:
    virtual ~IFileTransferHost() = default;

    // Receiving: the accept step ended. ok: answer SetAck for SF_FT with this port (where this end
    // listens) and the own NetworkState; else SetInviteNAK for SF_FT with cause 1.
    virtual void OnFileTransferAccepted(std::uint32_t key, bool ok, std::uint16_t port) = 0;
    // A file was sent or received (notice, icon 4). whole: the sender's transfer ended with every byte
    // sent (remove the offer's link and SetBye for SF_FT with this key).
    virtual void OnFileTransferDone(std::uint32_t key, bool whole, const QString& text) = 0;
    // Receiving: the transfer ended with every byte received (notice, icon 4; remove the offer's link).
    virtual void OnFileReceiveDone(std::uint32_t key, const QString& text) = 0;
    // The transfer ended short (notice, icon 5; remove the offer's link; when sending, SetBye for
    // SF_FT with this key).
    virtual void OnFileTransferCancel(std::uint32_t key, bool sending, const QString& text) = 0;
    // Last of every transfer: remove the window from the list and delete it.
    virtual void OnFileTransferClose(std::uint32_t key) = 0;
};
