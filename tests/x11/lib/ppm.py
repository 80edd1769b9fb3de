"""The screenshots of the X server tests: binary PPM (P6) files as the import tool writes them."""


def load(path):
    """(width, height, RGB bytes) of a P6 file; 16-bit samples keep their high byte."""
    data = open(path, "rb").read()
    # P6: magic, width, height, maximum, one blank, then RGB bytes.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    width, height, maximum = int(fields[1]), int(fields[2]), int(fields[3])
    rgb = data[pos + 1:]
    if maximum > 255:  # two bytes a sample, most significant first
        rgb = rgb[0::2]
    return width, height, rgb
