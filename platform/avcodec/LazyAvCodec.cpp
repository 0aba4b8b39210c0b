// The libavcodec calls of the speech and video codecs, defined here and handed on to the library,
// which is opened at the first call. If it cannot be opened, the calls fail the way the library
// reports failure (no codec, no context or packet, a negative error code) and frees do nothing.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/macros.h>
}

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <type_traits>

namespace {

void* Library()
{
    static void* const handle = [] {
        void* h = dlopen("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        if (!h)
            std::fprintf(stderr, "avcodec: %s\n", dlerror());
        return h;
    }();
    return handle;
}

// The library's own definition of a function of this file: looked up in the library's handle,
// never in the program, whose definition is the one calling.
template <auto Ours> auto* Real(const char* name)
{
    using Function = std::remove_pointer_t<decltype(Ours)>;
    static Function* const real = Library() ? reinterpret_cast<Function*>(dlsym(Library(), name)) : nullptr;
    return real;
}

} // namespace

#define TALVORA_REAL(name) Real<&::name>(#name)

extern "C" {

const AVCodec* avcodec_find_encoder(enum AVCodecID id)
{
    auto* real = TALVORA_REAL(avcodec_find_encoder);
    return real ? real(id) : nullptr;
}

const AVCodec* avcodec_find_decoder(enum AVCodecID id)
{
    auto* real = TALVORA_REAL(avcodec_find_decoder);
    return real ? real(id) : nullptr;
}

AVCodecContext* avcodec_alloc_context3(const AVCodec* codec)
{
    auto* real = TALVORA_REAL(avcodec_alloc_context3);
    return real ? real(codec) : nullptr;
}

void avcodec_free_context(AVCodecContext** context)
{
    if (auto* real = TALVORA_REAL(avcodec_free_context))
        real(context);
}

int avcodec_open2(AVCodecContext* context, const AVCodec* codec, AVDictionary** options)
{
    auto* real = TALVORA_REAL(avcodec_open2);
    return real ? real(context, codec, options) : AVERROR(ENOSYS);
}

int avcodec_send_frame(AVCodecContext* context, const AVFrame* frame)
{
    auto* real = TALVORA_REAL(avcodec_send_frame);
    return real ? real(context, frame) : AVERROR(ENOSYS);
}

int avcodec_receive_packet(AVCodecContext* context, AVPacket* packet)
{
    auto* real = TALVORA_REAL(avcodec_receive_packet);
    return real ? real(context, packet) : AVERROR(ENOSYS);
}

int avcodec_send_packet(AVCodecContext* context, const AVPacket* packet)
{
    auto* real = TALVORA_REAL(avcodec_send_packet);
    return real ? real(context, packet) : AVERROR(ENOSYS);
}

int avcodec_receive_frame(AVCodecContext* context, AVFrame* frame)
{
    auto* real = TALVORA_REAL(avcodec_receive_frame);
    return real ? real(context, frame) : AVERROR(ENOSYS);
}

AVPacket* av_packet_alloc()
{
    auto* real = TALVORA_REAL(av_packet_alloc);
    return real ? real() : nullptr;
}

void av_packet_free(AVPacket** packet)
{
    if (auto* real = TALVORA_REAL(av_packet_free))
        real(packet);
}

void av_packet_unref(AVPacket* packet)
{
    if (auto* real = TALVORA_REAL(av_packet_unref))
        real(packet);
}

int av_new_packet(AVPacket* packet, int size)
{
    auto* real = TALVORA_REAL(av_new_packet);
    return real ? real(packet, size) : AVERROR(ENOMEM);
}

} // extern "C"
