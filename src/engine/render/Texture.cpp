/*
 * Holds a picture's pixels in CPU memory and mirrors them to a GL texture on demand. Setters
 * change the CPU pixels or the sampler fields and record what is stale: a dirty rectangle for
 * pixels, a flag for sampler state. Bind calls glHandle, which makes the GL name if needed,
 * compares that record and the shared mip limit with what was last sent, uploads the difference
 * and then clears the record. Editing therefore needs no GL context, while glHandle returns 0
 * without one and leaves the pending work in place.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "engine/render/Shader.h"

namespace {
// Shared by all textures. Changing it notifies none of them; glHandle compares it with the limit
// of the last upload.
int globalMipLimit = 0;

// Rows reversed: CPU pixels start at the top, GL rows at the bottom.
std::vector<uint8_t> FlippedBlock(const std::vector<uint8_t>& pixels, int stride, int x, int y, int w, int h, int bpp) {
    // `stride` counts pixels, not bytes. With y = 2 and h = 3, output rows 0, 1, 2 come from
    // picture rows 4, 3, 2.
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * bpp);
    for (int row = 0; row < h; ++row) {
        const uint8_t* src = pixels.data() + (static_cast<size_t>(y + h - 1 - row) * stride + x) * bpp;
        std::memcpy(out.data() + static_cast<size_t>(row) * w * bpp, src, static_cast<size_t>(w) * bpp);
    }
    return out;
}

// One byte of alpha a pixel to four of RGBA: (255, 255, 255, a).
std::vector<uint8_t> WhiteWithAlpha(const std::vector<uint8_t>& alpha) {
    std::vector<uint8_t> out(alpha.size() * 4, 255);
    for (size_t i = 0; i < alpha.size(); ++i) out[i * 4 + 3] = alpha[i];
    return out;
}

// A 2 × 2 box filter: the next smaller mip level.
std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& in, int& w, int& h, int bpp) {
    // Odd sides round down: a width of 5 gives 2, built from columns 0 to 3, and column 4 is
    // dropped. A side of 1 stays 1, so long thin pictures can still shrink the other way.
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    std::vector<uint8_t> out(static_cast<size_t>(nw) * nh * bpp);
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x)
            for (int c = 0; c < bpp; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        // The clamp matters when a side is already 1: the second sample would fall
                        // outside, so the single row or column is read twice.
                        const int sx = std::min(w - 1, x * 2 + dx), sy = std::min(h - 1, y * 2 + dy);
                        sum += in[(static_cast<size_t>(sy) * w + sx) * bpp + c];
                    }
                // Adding 2 before dividing by 4 rounds to nearest: a sum of 10 gives 3, not 2.
                out[(static_cast<size_t>(y) * nw + x) * bpp + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
    // The caller's size is updated so that calls can be chained. This has to wait until the loops
    // are done, as they index the input by the old width.
    w = nw;
    h = nh;
    return out;
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// Sizes below 1 become 1. The buffer size reads width_, height_ and format_, which works because
// the class declares them before pixels_.
Texture::Texture(int width, int height, TextureFormat format, bool mipChain)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      format_(format),
      mipChain_(mipChain),
      filter_(mipChain ? FilterMode::Trilinear : FilterMode::Bilinear),
      pixels_(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0) {}

// pixels_ stays empty here, so code that indexes it must test gpuOnly_ first. glHandle skips
// Upload for such a texture, so its storage must come from elsewhere.
Texture::Texture(int width, int height, GpuOnly)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      format_(TextureFormat::RGBA32),
      mipChain_(false),
      gpuOnly_(true),
      filter_(FilterMode::Bilinear),
      wrap_(TextureWrapMode::Clamp) {}

Texture::~Texture() { ReleaseHandle(); }

TexturePtr Texture::FromPixels(int width, int height, const uint8_t* pixels, TextureFormat format, bool mipChain) {
    auto texture = std::make_shared<Texture>(width, height, format, mipChain);
    if (pixels) texture->SetPixels(pixels);
    return texture;
}

TexturePtr Texture::Load(const std::string& path, bool mipChain) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        Debug::LogError("Cannot open the picture " + path);
        return nullptr;
    }
    const Sint64 size = SDL_RWsize(file);
    // A size that is unknown (negative) or zero gives an empty buffer, which ends in the failure
    // branch below.
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    const size_t read = bytes.empty() ? 0 : SDL_RWread(file, bytes.data(), 1, bytes.size());
    SDL_RWclose(file);
    int w = 0, h = 0, channels = 0;
    // A short read is refused rather than decoded in part. The final 4 makes the decoder return
    // four channels whatever the file holds, matching RGBA32.
    stbi_uc* data = read == bytes.size() && !bytes.empty()
                        ? stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4)
                        : nullptr;
    if (!data) {
        Debug::LogError("Cannot read the picture " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "empty"));
        return nullptr;
    }
    auto texture = FromPixels(w, h, data, TextureFormat::RGBA32, mipChain);
    // SetPixels has copied the pixels by now, so the decoder's buffer can go.
    stbi_image_free(data);
    const size_t slash = path.find_last_of("/\\");
    texture->name = slash == std::string::npos ? path : path.substr(slash + 1);
    return texture;
}

const TexturePtr& Texture::White() {
    // Built on the first call and then shared by every caller, so an edit to it would show
    // wherever it is used.
    static const TexturePtr white = [] {
        const uint8_t px[4] = {255, 255, 255, 255};
        auto t = FromPixels(1, 1, px, TextureFormat::RGBA32, false);
        t->name = "white";
        return t;
    }();
    return white;
}

const TexturePtr& Texture::Builtin(const std::string& name) {
    static const TexturePtr black = [] {
        const uint8_t px[4] = {0, 0, 0, 255};
        auto t = FromPixels(1, 1, px, TextureFormat::RGBA32, false);
        t->name = "black";
        return t;
    }();
    static const TexturePtr particle = [] {
        // A soft spot: full in the middle, falling smoothly to nothing at the rim.
        const int size = 64;
        std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Samples at pixel centres: x from 0 to 63 maps to about -0.984 to 0.984, which
                // keeps the spot symmetric.
                const float dx = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
                // Without the cap the corners would light up again: there r is about 1.39, and (1
                // - r * r) squared would give about 0.88 instead of 0.
                const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
                const float a = (1.0f - r * r) * (1.0f - r * r);
                uint8_t* p = px.data() + (static_cast<size_t>(y) * size + x) * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = ToByte(a);
            }
        auto t = FromPixels(size, size, px.data(), TextureFormat::RGBA32, true);
        t->name = "particle";
        t->SetWrapMode(TextureWrapMode::Clamp);
        return t;
    }();
    if (name == "black") return black;
    if (name == "particle") return particle;
    return White();
}

// Takes effect at the next glHandle, and the pixels are not sent again for it.
void Texture::SetFilterMode(FilterMode mode) {
    filter_ = mode;
    samplerDirty_ = true;
}

void Texture::SetWrapMode(TextureWrapMode mode) {
    wrap_ = mode;
    samplerDirty_ = true;
}

glm::vec4 Texture::GetPixel(int x, int y) const {
    // Outside the picture, or with no CPU pixels, the answer is transparent black.
    if (gpuOnly_ || x < 0 || y < 0 || x >= width_ || y >= height_) return glm::vec4(0.0f);
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * bytesPerPixel();
    if (format_ == TextureFormat::Alpha8) return {1.0f, 1.0f, 1.0f, p[0] / 255.0f};
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, glm::vec4 color) {
    if (gpuOnly_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * bytesPerPixel();
    if (format_ == TextureFormat::Alpha8) {
        // The colour channels are dropped, so GetPixel gives white with this alpha back.
        p[0] = ToByte(color.a);
    } else {
        for (int c = 0; c < 4; ++c) p[c] = ToByte(color[c]);
    }
    MarkDirty(x, y, 1, 1);
}

void Texture::SetPixels(const uint8_t* pixels) { SetPixels(0, 0, width_, height_, pixels); }

void Texture::SetPixels(int x, int y, int width, int height, const uint8_t* pixels) {
    if (gpuOnly_) {
        Debug::LogError("Texture '" + name + "' lives on the GPU only: its pixels cannot be set");
        return;
    }
    // A block that sticks out is refused whole, not clipped.
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > width_ || y + height > height_) {
        Debug::LogError("Texture '" + name + "': the block is outside the picture");
        return;
    }
    const int bpp = bytesPerPixel();
    // Copied row by row because the source is packed at the block's width while the picture's rows
    // are width_ pixels long.
    for (int row = 0; row < height; ++row)
        std::memcpy(pixels_.data() + (static_cast<size_t>(y + row) * width_ + x) * bpp,
                    pixels + static_cast<size_t>(row) * width * bpp, static_cast<size_t>(width) * bpp);
    MarkDirty(x, y, width, height);
}

// Keeps one bounding rectangle with exclusive right and bottom edges; it is empty when an end does
// not exceed its start. Edits at (2, 3) and (10, 5) give 2..11 by 3..6, so 27 pixels are sent for
// two changed ones: scattered edits between draws cost more than close ones.
void Texture::MarkDirty(int x, int y, int width, int height) {
    if (dirtyX1_ <= dirtyX0_ || dirtyY1_ <= dirtyY0_) {
        dirtyX0_ = x;
        dirtyY0_ = y;
        dirtyX1_ = x + width;
        dirtyY1_ = y + height;
    } else {
        dirtyX0_ = std::min(dirtyX0_, x);
        dirtyY0_ = std::min(dirtyY0_, y);
        dirtyX1_ = std::max(dirtyX1_, x + width);
        dirtyY1_ = std::max(dirtyY1_, y + height);
    }
}

void Texture::SetMipLimit(int levels) { globalMipLimit = std::clamp(levels, 0, 8); }
int Texture::mipLimit() { return globalMipLimit; }

bool Texture::EnsureHandle() {
    if (!Gl::Ready()) return false;
    if (handle_ && Gl::Owns(generation_)) return true;
    // Made in a context that is gone: the old name means nothing now.
    handle_ = 0;
    glGenTextures(1, &handle_);
    generation_ = Gl::Generation();
    // A new name has neither storage nor sampler settings, so both are sent whole, whatever the
    // dirty rectangle says.
    fullUpload_ = true;
    samplerDirty_ = true;
    return handle_ != 0;
}

void Texture::ReleaseHandle() {
    // A name from a lost context must not be deleted: the same number may belong to another
    // texture in the current one.
    if (handle_ && Gl::Owns(generation_)) {
        Gl::ForgetTexture(handle_);
        glDeleteTextures(1, &handle_);
    }
    handle_ = 0;
    generation_ = 0;
}

void Texture::ApplySampler() {
    // A mipmap filter on a texture without its mip levels makes it incomplete in GL, and it would
    // sample as black. Trilinear then becomes the same as Bilinear.
    const bool mips = mipChain_ && !gpuOnly_;
    GLint minFilter = GL_LINEAR, magFilter = GL_LINEAR;
    switch (filter_) {
        case FilterMode::Point:
            minFilter = mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
            magFilter = GL_NEAREST;
            break;
        case FilterMode::Bilinear: minFilter = mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR; break;
        case FilterMode::Trilinear: minFilter = mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR; break;
    }
    const GLint wrap = wrap_ == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    samplerDirty_ = false;
}

int Texture::EffectiveMipLimit() const {
    // Dropped levels never shrink a side below 4 pixels.
    int limit = 0;
    // The shorter side decides. For 64 × 16 with a global limit of 3, 16 shrinks to 8 and 4 but
    // not to 2, so the result is 2 and the GPU gets 16 × 4.
    if (mipChain_)
        while (limit < globalMipLimit && std::min(width_, height_) >> (limit + 1) >= 4) ++limit;
    return limit;
}

// Works on the texture currently bound to GL_TEXTURE_2D, so glHandle binds before calling it.
void Texture::Upload() {
    const int bpp = bytesPerPixel();
    // Alpha8 goes to the GPU as white RGBA with that alpha: WebGL 2 has no texture swizzle to
    // sample a one-channel texture that way, and one upload path serves every platform.
    auto forGpu = [this](std::vector<uint8_t> block) {
        return format_ == TextureFormat::Alpha8 ? WhiteWithAlpha(block) : block;
    };
    const int limit = EffectiveMipLimit();
    // The blocks have no padding between rows. A larger alignment left set, such as 8, would skew
    // pictures of odd width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A block can be patched in place only if the GPU copy exists at full size and stays so; in a
    // reduced copy the dirty rectangle would not match its pixels.
    const bool partial = !fullUpload_ && limit == 0 && uploadedLimit_ == 0;
    if (partial) {
        const int w = dirtyX1_ - dirtyX0_, h = dirtyY1_ - dirtyY0_;
        const std::vector<uint8_t> block = forGpu(FlippedBlock(pixels_, width_, dirtyX0_, dirtyY0_, w, h, bpp));
        // The lower dirty edge becomes the GL start row: in a picture 64 high, dirty rows 10 to 13
        // have dirtyY1_ = 14 and land in GL rows 50 to 53.
        glTexSubImage2D(GL_TEXTURE_2D, 0, dirtyX0_, height_ - dirtyY1_, w, h, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    } else {
        std::vector<uint8_t> level = FlippedBlock(pixels_, width_, 0, 0, width_, height_, bpp);
        int w = width_, h = height_;
        // HalfSize shrinks w and h along with the pixels, so they fit the upload below. Alpha8 is
        // reduced while still one byte a pixel and widened afterwards.
        for (int i = 0; i < limit; ++i) level = HalfSize(level, w, h, bpp);
        level = forGpu(std::move(level));
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        uploadedLimit_ = limit;
    }
    // Needed after a partial upload too, since the smaller levels are derived from the one just
    // changed.
    if (mipChain_) glGenerateMipmap(GL_TEXTURE_2D);
    fullUpload_ = false;
    dirtyX0_ = dirtyY0_ = dirtyX1_ = dirtyY1_ = 0;
}

GLuint Texture::glHandle() {
    if (!EnsureHandle()) return 0;
    // Notices a SetMipLimit call made since the last upload, even if no pixel has changed.
    const bool limitChanged = !gpuOnly_ && uploadedLimit_ != EffectiveMipLimit();
    const bool pending = !gpuOnly_ && (fullUpload_ || limitChanged || (dirtyX1_ > dirtyX0_ && dirtyY1_ > dirtyY0_));
    if (pending || samplerDirty_) {
        Gl::BindTexture(TextureUnit::Scratch, GL_TEXTURE_2D, handle_);
        if (limitChanged) fullUpload_ = true;
        if (pending) Upload();
        if (samplerDirty_) ApplySampler();
    }
    return handle_;
}

GLuint Texture::Bind(int unit) {
    const GLuint handle = glHandle();
    // With a handle of 0 the unit keeps what was bound to it before, so callers should check the
    // result.
    if (handle) Gl::BindTexture(unit, GL_TEXTURE_2D, handle);
    return handle;
}
