"""Reading the plain-text tables."""


def lines(path):
    """The lines that are neither blank nor comments."""
    return [line for line in path.read_text().splitlines() if line.strip() and not line.startswith("#")]


def rows(path):
    """For each line its plain words, and a dictionary of the key=value words."""
    for line in lines(path):
        words = line.split()
        options = dict(word.split("=") for word in words if "=" in word)
        yield [word for word in words if "=" not in word], options
