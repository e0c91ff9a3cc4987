function bytes = nopo_write(base, m)
  % NOPO_WRITE  Writes the mesh content M (see nopo_mesh) to BASE.nopo as a NOPO file of framed
  % records in the chosen byte order, and returns the file's bytes. With BASE empty only the
  % bytes are returned.
  big = m.big_endian;
  c = full_counts(m);
  if isempty(m.first_word)
    first = numel(m.first_record);
  else
    first = m.first_word;
  end
  out = {ints(first, big), uint8(m.first_record(:)'), ints(first, big)};

  ntacm = m.ntacm;
  if isempty(ntacm)
    ntacm = numel(m.user_arrays);
  end
  out{end + 1} = record([text(m.titre, 80), text(m.date, 8), text(m.nomcre, 24), ...
                         text(m.typesd, 4), ints([m.niveau, m.etat, ntacm], big)], big);
  if ~isempty(m.user_arrays)
    descriptors = uint8([]);
    for a = m.user_arrays
      descriptors = [descriptors, text(a.name, 4), ...
                     ints([a.address, array_words(a), a.type], big), text(a.comment, 72)];
    end
    out{end + 1} = record(descriptors, big);
    for a = m.user_arrays
      switch a.type
        case 1
          data = ints(a.data, big);
        case 2
          data = reals(a.data, big);
        case 4
          data = text(a.data, 4 * ceil(numel(a.data) / 4));
        case 5
          data = flip_groups(typecast(double(a.data(:)'), 'uint8'), 8, big);
        otherwise
          data = uint8(a.data(:)');
      end
      out{end + 1} = record(data, big);
    end
  end
  names = count_names();
  values = zeros(1, 27);
  for k = 1:27
    values(k) = c.(names{k});
  end
  out{end + 1} = record(ints(values, big), big);
  if c.nbegm ~= 0
    out{end + 1} = record(ints(m.geometry, big), big);
  end
  out{end + 1} = record(reals(reshape(m.coords', 1, []), big), big);
  if isempty(m.nop5)
    words = cell(1, numel(m.elements));
    for k = 1:numel(m.elements)
      words{k} = element_words(m.elements{k}, c.ncopnp);
    end
    nop5 = [words{:}];
  else
    nop5 = m.nop5;
  end
  out{end + 1} = record(ints(nop5, big), big);
  bytes = [out{:}];
  if ~isempty(base)
    f = fopen([base, '.nopo'], 'w');
    fwrite(f, bytes, 'uint8');
    fclose(f);
  end
end

function names = count_names()
  names = {'ndim', 'ndsr', 'ndsd', 'ncopnp', 'ne', 'nepo', 'nseg', 'ntri', 'nqua', 'ntet', ...
           'npen', 'nhex', 'nsup', 'nef', 'noe', 'n1', 'iset', 'iseq', 'isete', 'isepe', ...
           'isehe', 'np', 'ntycoo', 'lpgdn', 'nbegm', 'lnop5', 'ntacoo'};
end

function c = full_counts(m)
  c = m.counts;
  names = count_names();
  for k = 1:27
    if ~isfield(c, names{k})
      c.(names{k}) = [];
    end
  end
  defaults = {'ndim', 2; 'ncopnp', 1; 'ntacoo', 1};
  for k = 1:size(defaults, 1)
    if isempty(c.(defaults{k, 1}))
      c.(defaults{k, 1}) = defaults{k, 2};
    end
  end
  if isempty(c.ne)
    c.ne = numel(m.elements);
  end
  if isempty(c.np)
    c.np = size(m.coords, 1);
  end
  if isempty(c.nbegm)
    c.nbegm = numel(m.geometry);
  end
  if isempty(c.noe)
    if c.ncopnp ~= 0
      c.noe = c.np;
    else
      c.noe = 0;
      for k = 1:numel(m.elements)
        c.noe = max([c.noe, m.elements{k}.nodes]);
      end
    end
  end
  for k = 1:27
    if isempty(c.(names{k}))
      c.(names{k}) = 0;
    end
  end
end

function w = element_words(e, ncopnp)
  nmae = e.nmae;
  if isempty(nmae)
    nmae = 0;
    if ~isempty(e.refs)
      nmae = numel(e.refs) + 1;
    end
  end
  w = [e.ncge, nmae, e.ndsde, numel(e.nodes), e.nodes(:)'];
  if ncopnp == 0
    w = [w, numel(e.points), e.points(:)'];
  end
  if nmae > 0
    w = [w, e.ining];
  end
  w = [w, e.refs(:)'];
end

function n = array_words(a)
  if ~isempty(a.words)
    n = a.words;
    return;
  end
  switch a.type
    case {1, 2}
      n = numel(a.data);
    case 4
      n = ceil(numel(a.data) / 4);
    case 5
      n = 2 * numel(a.data);
    otherwise
      n = numel(a.data) / 4;
  end
end

function b = flip_groups(b, width, big)
  if big && ~isempty(b)
    b = reshape(flipud(reshape(b, width, [])), 1, []);
  end
end

function b = ints(v, big)
  b = flip_groups(typecast(int32(v(:)'), 'uint8'), 4, big);
end

function b = reals(v, big)
  b = flip_groups(typecast(single(v(:)'), 'uint8'), 4, big);
end

function b = text(s, width)
  s = [s, repmat(' ', 1, max(0, width - numel(s)))];
  b = uint8(s(1:width));
end

function b = record(contents, big)
  len = ints(numel(contents) + 4, big);
  b = [len, zeros(1, 4, 'uint8'), contents, len];
end
