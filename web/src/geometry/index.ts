export * from './nodeGeometry';
export * from './pathText';
export * from './edgeRoutes';
export * from './edgeShape';
export * from './bendInsertion';
export * from './contentExtent';
