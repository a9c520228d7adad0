#pragma once
// Device messages: fixed-size payloads addressed by (API version, message id).

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace VRN
{

// One exchange with a device. Messages live as members of device objects or as
// locals and are never deleted through this interface, so it has no virtual destructor.
class IMessage
{
public:
    virtual std::uint8_t getId() const = 0;
    virtual bool isReadable() const = 0;
    virtual bool isWritable() const = 0;
    virtual std::uint8_t getApiVersion() const = 0;
    virtual std::uint16_t getSize() const = 0;
    virtual const std::uint8_t* data() const = 0;
    virtual std::uint8_t* data() = 0;
    // Run by the back end right before sending / after a read that returned bytes.
    virtual void beforeWrite() {}
    virtual void afterRead() {}

    bool isEmpty() const;
    void clear();

    // The 16-bit address on the wire: (API version << 8) | id.
    std::uint16_t getAddress() const { return static_cast<std::uint16_t>((getApiVersion() << 8) | getId()); }

protected:
    IMessage() = default;
    IMessage(const IMessage&) = default;
    IMessage& operator=(const IMessage&) = default;
    ~IMessage() = default;
};

// One record of a parameter block's field table.
struct FieldDescriptor
{
    std::string_view path; // "mic/gain", "ctweak/0/thrdb", ... (empty for padding records)
    std::uint16_t offset;  // byte offset in the payload
    std::uint16_t size;    // width in bytes
    std::string_view type; // "int8_t", "uint8_t", "int16_t", "uint16_t" or "uint32_t"

    bool isEmpty() const { return size == 0; }
};

// Compile-time traits of a message type: id, access, API version.
struct MessageTraits
{
    std::uint8_t id;
    bool readable;
    bool writable;
    std::uint8_t apiVersion;
};

// The message over one packed payload structure. `Meta` supplies `traits` (a MessageTraits)
// and, for blocks merged field by field, a `fields` table.
template <typename Payload, typename Meta>
class PackedStructMessage : public IMessage
{
public:
    using payload_type = Payload;
    using meta_type = Meta;

    PackedStructMessage() : payload{} {}
    PackedStructMessage(const PackedStructMessage&) = default;
    PackedStructMessage& operator=(const PackedStructMessage&) = default;

    std::uint8_t getId() const override { return Meta::traits.id; }
    bool isReadable() const override { return Meta::traits.readable; }
    bool isWritable() const override { return Meta::traits.writable; }
    std::uint8_t getApiVersion() const override { return Meta::traits.apiVersion; }
    std::uint16_t getSize() const override { return static_cast<std::uint16_t>(sizeof(Payload)); }
    const std::uint8_t* data() const override { return reinterpret_cast<const std::uint8_t*>(&payload); }
    std::uint8_t* data() override { return reinterpret_cast<std::uint8_t*>(&payload); }

    Payload& get() { return payload; }
    const Payload& get() const { return payload; }
    Payload* operator->() { return &payload; }
    const Payload* operator->() const { return &payload; }

    Payload payload;
};

// Field-by-field merge of one three-copy block: every field whose pending bytes differ from
// the previous copy is copied from pending into current. Bytes outside the table and fields
// the user did not change keep what the device reported.
void mergeFields(std::span<const FieldDescriptor> fields, std::uint8_t* current, const std::uint8_t* previous,
                 const std::uint8_t* pending, std::size_t payloadSize);

template <typename Message>
void mergeFields(Message& current, const Message& previous, const Message& pending)
{
    using Meta = typename Message::meta_type;
    mergeFields(std::span<const FieldDescriptor>(Meta::fields), current.data(), previous.data(), pending.data(),
                current.getSize());
}

#pragma pack(push, 1)
// The message every device answers: which message API version it speaks.
struct varnel_api_t
{
    std::uint8_t api_version;
    std::uint8_t api_revision;
    std::uint8_t reserved[62];
};
#pragma pack(pop)
static_assert(sizeof(varnel_api_t) == 64);
static_assert(offsetof(varnel_api_t, api_version) == 0);
static_assert(offsetof(varnel_api_t, api_revision) == 1);

struct varnel_api_meta_t
{
    static constexpr MessageTraits traits{10, true, false, 0};
};

using VarnelApiMessage = PackedStructMessage<varnel_api_t, varnel_api_meta_t>;

} // namespace VRN
